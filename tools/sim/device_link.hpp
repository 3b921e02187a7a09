// A symbolic link to the simulator's device, for programs that want a fixed
// name (e.g. --link /tmp/ttyPHONE).
//
// How it works: the link is made under a temporary name and renamed into
// place, so it replaces an older symbolic link in one step but never any
// other file. It goes when the object does, unless Keep() was called, and
// only while it still points at the device (another simulator may have taken
// the name meanwhile).
#pragma once

#include <optional>
#include <string>

class DeviceLink {
public:
    DeviceLink() = default;
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;
    ~DeviceLink();

    // Points linkPath at device. Returns the reason on failure.
    std::optional<std::string> Make(const std::string& linkPath, const std::string& device);

    // Leaves the link in place, dangling once the device is gone.
    void Keep() { path.clear(); }

private:
    std::string path;
    std::string target;
};
