/*
 * Builds the sentences a picture read reports, as untranslated source text with the values kept
 * apart, so a front end can translate the sentence before the numbers go in.
 */
#include "picture/picture_read.hpp"

CoreText DamageText(const PictureDamage& damage) {
    return {"Picture",
            damage.fromBottom
                ? QT_TRANSLATE_NOOP("Picture", "The picture is damaged: only the bottom %1 % could be read.")
                : QT_TRANSLATE_NOOP("Picture", "The picture is damaged: only the top %1 % could be read."),
            {std::to_string(damage.percentRead)}};
}

PictureRead PictureRefusal(PictureProblem problem, const std::string& name, const char* source,
                           std::vector<std::string> values) {
    values.insert(values.begin(), name);
    // The grey is left unset, which marks the read as failed.
    PictureRead read;
    read.problem = problem;
    read.error = {"Picture", source, std::move(values)};
    return read;
}
