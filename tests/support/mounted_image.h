#pragma once

#include <memory>
#include <string>

namespace tarvos {

// A file system in an image file, mounted for a test: a memory card's FAT or exFAT, or
// btrfs, which clones files. The kernel's FAT and exFAT drivers are missing on these
// machines; Debian's FUSE drivers (fusefat, exfat-fuse) mount images as root, and like
// real cards they ignore letter case.
class MountedImage
{
public:
    enum class Kind { Fat, Exfat, Btrfs };

    // Empty where this machine cannot mount one; whyNot then says why.
    static std::unique_ptr<MountedImage> mount(Kind kind, std::string& whyNot);
    ~MountedImage();
    MountedImage(const MountedImage&) = delete;
    MountedImage& operator=(const MountedImage&) = delete;

    // The mounted file system's root, without a trailing separator.
    const std::string& root() const { return m_root; }

private:
    MountedImage() = default;

    std::string m_folder;
    std::string m_root;
    std::string m_loopDevice;
};

} // namespace tarvos
