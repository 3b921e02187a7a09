/*
 * Cuts a phone's answer into lines and sorts each one as it ends. Feed and Cut share the pending
 * line and the lineEnded flag, and both leave a finished line to EndLine, which files it in the
 * answer. CountFinalResults puts loose bytes through the same final-line test without a parser.
 */
#include "protocol/at_answer_parser.hpp"

#include <cstring>
#include <iterator>

AtResult ClassifyResultLine(const char* line) {
    // The index of the matching text becomes the enum value, so ResultCodeTexts must keep the
    // order of AtResult.
    for (std::uint8_t i = 0; i < std::size(ResultCodeTexts); ++i)
        if (std::strcmp(line, ResultCodeTexts[i]) == 0)
            return static_cast<AtResult>(i);
    return std::strstr(line, "+CMTI") != nullptr ? arRing : arText;
}

bool IsFinalResultLine(const std::string& line, AtResult& result) {
    const AtResult code = ClassifyResultLine(line.c_str());
    if (code != arText && code != arRing) {
        result = code;
        return true;
    }
    // Extended error reports end an answer as ERROR does; the phone's
    // number stays in the line.
    if (line.starts_with("+CME ERROR:") || line.starts_with("+CMS ERROR:")) {
        result = arError;
        return true;
    }
    return false;
}

AtAnswerParser::Status AtAnswerParser::Feed(std::uint8_t byte) {
    if (lineEnded)
        return EndLine();  // the byte after the CR is the LF, whatever it is
    // A CR in first place is stored, so that EndLine can recognise and drop a leading CR LF.
    if (byte == '\r' && !line.empty()) {
        lineEnded = true;
        return Status::NeedMore;
    }
    line.push_back(static_cast<char>(byte));
    return line.size() >= kLineBufferSize ? Status::Broken : Status::NeedMore;
}

AtAnswerParser::Status AtAnswerParser::Cut() {
    if (lineEnded)
        return EndLine();
    if (line.empty())
        return Status::Broken;  // nothing came where a line should start
    // With "OK" pending, this Cut sets the flag and a second one completes the line, so repeated
    // failed reads still end the answer.
    lineEnded = true;           // the LF may still come
    return Status::NeedMore;
}

AtAnswerParser::Status AtAnswerParser::EndLine() {
    lineEnded = false;
    std::string text;
    text.swap(line);
    if (text.size() >= 2 && text[0] == '\r' && text[1] == '\n')
        text.erase(0, 2);
    if (IsFinalResultLine(text, answer.result)) {
        answer.finalLine = std::move(text);
        return Status::Complete;
    }
    if (ClassifyResultLine(text.c_str()) == arRing) {
        answer.unsolicited.push_back(std::move(text));
        return Status::NeedMore;
    }
    if (answer.text.size() + text.size() + 1 > kTextBufferSize)
        return Status::Broken;
    answer.text += text;
    answer.text += '\r';
    return Status::NeedMore;
}

std::size_t CountFinalResults(std::string_view bytes) {
    std::size_t count = 0;
    std::string line;
    for (const char c : bytes) {
        if (c == '\n')
            continue;
        if (c != '\r') {
            line.push_back(c);
            continue;
        }
        AtResult result = arText;
        // CR LF "OK" CR LF "OK" counts 1: the first CR closes an empty line, and the last "OK" has
        // no CR.
        count += !line.empty() && IsFinalResultLine(line, result) ? 1 : 0;
        line.clear();
    }
    return count;
}
