// Runs part of a test as an ordinary user, so that what the system refuses
// such a user (a folder it may not write, a file it may not read) is tested
// in one run whether the tests run as root (as in CI) or not.
//
// How it works: the work runs in a forked child. When the test runs as root,
// the folder given is first handed with everything in it to the user and
// group nobody (65534), and the child becomes that user, in no other group,
// before the work starts; otherwise the child stays the user it is. What the
// work returns comes back through a pipe.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

// What `work` returned, or a line beginning "unprivileged:" saying why it
// could not run.
std::string RunUnprivileged(const std::filesystem::path& folder, const std::function<std::string()>& work);
