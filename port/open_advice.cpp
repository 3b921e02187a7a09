/*
 * Turns the errno of a failed open into a cause and a remedy, both kept as a source sentence plus
 * its values so that translation can happen later. AdviseOnOpenFailure picks the sentences by
 * errno and hands the two permission errors to PermissionAdvice, which looks at the device's mode,
 * owner and group and at the groups of this process. No state is kept between calls, but the
 * answer depends on the file system, the user and group databases and the process's credentials at
 * the time of the call.
 */
#include "port/open_advice.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Must stay equal to the context written out in each QT_TRANSLATE_NOOP below, since translations
// are looked up by context and source text together.
constexpr const char* kContext = "OpenAdvice";

// A buffer for the *_r look-ups: the size the system suggests, else a page.
std::vector<char> LookupBuffer(int which) {
    // sysconf gives -1 when the system names no size, so only a positive answer is used.
    const long suggested = sysconf(which);
    return std::vector<char>(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
}

// The group's name, "" when the database does not know it.
std::string GroupName(gid_t id) {
    auto buffer = LookupBuffer(_SC_GETGR_R_SIZE_MAX);
    group entry{};
    group* found = nullptr;
    // An unknown id is not an error for getgrgid_r: it returns 0 and leaves found null, so both
    // have to be checked.
    if (getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    // The name lies inside buffer; the returned string copies it before buffer goes away.
    return found->gr_name;
}

// Unlike GroupName this never gives an empty name: an id without an entry, say 1005, becomes "uid
// 1005", which still fits the sentence.
std::string UserName(uid_t id) {
    auto buffer = LookupBuffer(_SC_GETPW_R_SIZE_MAX);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return "uid " + std::to_string(id);
    return found->pw_name;
}

// Whether this process has the group's rights: its own group or one of
// the groups it got when the user logged in.
bool InGroup(gid_t id) {
    // Checked apart because POSIX leaves open whether getgroups lists the effective group.
    if (getegid() == id)
        return true;
    // A size of 0 asks only for the count; the second call fills the list, and a failure (-1)
    // there leaves it empty. The list is the process's own, not the group database's, so a user
    // added by usermod still counts as outside until the next login.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    return std::ranges::find(groups, id) != groups.end();
}

// values fill %1, %2 and so on in order, so their order must match the source sentence.
CoreText Sentence(const char* source, std::vector<std::string> values) {
    return {kContext, source, std::move(values)};
}

// The cause's values are the device and the system's error text.
OpenAdvice PermissionAdvice(const std::string& device, const std::string& system) {
    struct stat info {};
    // stat follows symbolic links, so for a by-id link the owner and group are those of the device
    // node itself.
    if (::stat(device.c_str(), &info) == 0) {
        constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
        // Both bits are needed as the port is opened for reading and writing: mode 0640 leaves
        // 0040 of 0060 and ends here, 0660 goes on to the group check.
        if ((info.st_mode & kGroupReadWrite) != kGroupReadWrite)
            return {Sentence(QT_TRANSLATE_NOOP("OpenAdvice", "%1: %2; only its owner '%3' may open it"),
                             {device, system, UserName(info.st_uid)}),
                    Sentence(QT_TRANSLATE_NOOP("OpenAdvice",
                                               "Ask the administrator to give a group read and write access to it "
                                               "(a udev rule with GROUP=\"dialout\", MODE=\"0660\")."),
                             {})};
        // A member of the group refused all the same (an access list, a
        // security module) gains nothing by joining it again.
        if (const std::string group = GroupName(info.st_gid); !group.empty() && !InGroup(info.st_gid))
            return {Sentence(QT_TRANSLATE_NOOP("OpenAdvice",
                                               "%1: %2; it belongs to the group '%3', which you are not a member of"),
                             {device, system, group}),
                    Sentence(QT_TRANSLATE_NOOP("OpenAdvice", "Add yourself to the group with 'sudo usermod -aG %1 "
                                                             "$USER', then log out and in again."),
                             {group})};
    }
    // Reached when stat fails, the group has no name, or the process is already in it.
    return {Sentence(QT_TRANSLATE_NOOP("OpenAdvice", "%1: %2"), {device, system}),
            Sentence(QT_TRANSLATE_NOOP("OpenAdvice",
                                       "Ask the administrator of this computer for read and write access to %1."),
                     {device})};
}

}  // namespace

OpenAdvice AdviseOnOpenFailure(const std::string& device, int error, FrontEnd frontEnd) {
    const bool window = frontEnd == FrontEnd::Window;
    // Copied at once, since a later strerror call may overwrite its buffer.
    const std::string system = std::strerror(error);
    switch (error) {
    case EACCES:
    case EPERM: return PermissionAdvice(device, system);
    // cPortRS232::Open also reports EBUSY when another holder has the flock or the tty's exclusive
    // flag.
    case EBUSY:
        return {Sentence(QT_TRANSLATE_NOOP("OpenAdvice", "%1: %2; another program holds the port"), {device, system}),
                Sentence(QT_TRANSLATE_NOOP("OpenAdvice",
                                           "Close the other program. On desktops ModemManager probes new serial "
                                           "devices for a few seconds after they are plugged in: wait and try again, "
                                           "or stop it with 'sudo systemctl stop ModemManager'."),
                         {})};
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return {Sentence(QT_TRANSLATE_NOOP("OpenAdvice",
                                           "%1: %2; the cable is not plugged in, or the device has another name"),
                         {device, system}),
                window ? Sentence(QT_TRANSLATE_NOOP("OpenAdvice",
                                                    "Plug the cable in, or choose another device for the port in "
                                                    "the COM ports menu, which lists the serial ports this machine "
                                                    "has."),
                                  {})
                       : Sentence(QT_TRANSLATE_NOOP("OpenAdvice", "Plug the cable in, or run 'zedovude-cli ports' to "
                                                                  "see the serial ports this machine has."),
                                  {})};
    // Can come from setting the line up after the open itself worked, as with a ttyS node that has
    // no UART behind it.
    case EIO:
        return {Sentence(QT_TRANSLATE_NOOP("OpenAdvice", "%1: %2; no serial hardware answers behind this device"),
                         {device, system}),
                window ? Sentence(QT_TRANSLATE_NOOP("OpenAdvice",
                                                    "Choose another port in the COM ports menu, which lists the "
                                                    "serial ports this machine has."),
                                  {})
                       : Sentence(QT_TRANSLATE_NOOP("OpenAdvice", "Choose another port: run 'zedovude-cli ports' to "
                                                                  "see the serial ports this machine has."),
                                  {})};
    default: break;
    }
    // Any other errno gets the bare system text and an empty remedy.
    return {Sentence(QT_TRANSLATE_NOOP("OpenAdvice", "%1: %2"), {device, system}), {}};
}
