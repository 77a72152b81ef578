/*
 * Creates an image file, formats it, and mounts it on a temporary folder for a test, through shell
 * commands. A failed step returns nullptr with whyNot set, and the destructor undoes whatever was
 * set up.
 */
#include "support/mounted_image.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tarvos {

namespace {

bool Run(const std::string& command)
{
    // Output is thrown away; success means an exit status of 0.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe))
            output += buffer.data();
        pclose(pipe);
    }
    // Trailing newlines and spaces are trimmed, so the device name losetup prints can be used
    // directly.
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

bool Installed(const std::string& program)
{
    return Run("command -v " + program);
}

struct Recipe
{
    const char* makeFs;
    const char* driver;
    const char* size;
    // FUSE drivers run as root want a block device, as the kernel does.
    bool onLoopDevice;
};

Recipe RecipeFor(MountedImage::Kind kind)
{
    switch (kind) {
    // The sizes are arguments for truncate -s, and the mkfs and mount commands get extra words
    // appended as arguments.
    case MountedImage::Kind::Fat: return {"mkfs.vfat", "fusefat -o rw+", "64M", false};
    case MountedImage::Kind::Exfat: return {"mkfs.exfat", "mount.exfat-fuse", "64M", true};
    case MountedImage::Kind::Btrfs: return {"mkfs.btrfs -q", "mount", "200M", true};
    }
    return {};
}

std::string Program(const char* command)
{
    const std::string text = command;
    // This is the first word of a command, for example "fusefat" from "fusefat -o rw+".
    return text.substr(0, text.find(' '));
}

} // namespace

std::unique_ptr<MountedImage> MountedImage::mount(Kind kind, std::string& whyNot)
{
    const Recipe recipe = RecipeFor(kind);
    // The checks run in order and the first failure sets whyNot; btrfs skips the /dev/fuse check
    // because it is mounted by plain mount.
    if (geteuid() != 0)
        whyNot = "mounting an image needs root";
    else if (kind != Kind::Btrfs && access("/dev/fuse", R_OK | W_OK) != 0)
        whyNot = "FUSE is missing (/dev/fuse)";
    else if (!Installed(Program(recipe.makeFs)) || !Installed(Program(recipe.driver)))
        whyNot = Program(recipe.makeFs) + " or " + Program(recipe.driver) + " is not installed";
    if (!whyNot.empty())
        return nullptr;

    // The object exists before anything is made, so every early return destroys it and removes
    // what was already created.
    std::unique_ptr<MountedImage> image(new MountedImage);
    std::string folder = (std::filesystem::temp_directory_path() / "tarvos-image-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place in the string's own buffer, which then names the
    // created folder.
    if (!mkdtemp(folder.data())) {
        whyNot = "no temporary folder";
        return nullptr;
    }
    image->m_folder = folder;
    const std::string file = folder + "/disk.img";
    const std::string root = folder + "/root";
    std::filesystem::create_directory(root);
    if (!Run("truncate -s " + std::string(recipe.size) + " '" + file + "'")
        || !Run(std::string(recipe.makeFs) + " '" + file + "'")) {
        whyNot = Program(recipe.makeFs) + " failed";
        return nullptr;
    }
    std::string device = file;
    if (recipe.onLoopDevice) {
        // losetup -f --show attaches the first free loop device and prints its name; empty output
        // means none was attached.
        image->m_loopDevice = Output("losetup -f --show '" + file + "' 2>/dev/null");
        device = image->m_loopDevice;
        if (device.empty()) {
            whyNot = "no loop device for the image";
            return nullptr;
        }
    }
    if (!Run(std::string(recipe.driver) + " '" + device + "' '" + root + "'")) {
        whyNot = Program(recipe.driver) + " could not mount the image";
        return nullptr;
    }
    // m_root is set only after a successful mount, so the destructor never unmounts a folder that
    // was not mounted.
    image->m_root = root;
    return image;
}

MountedImage::~MountedImage()
{
    // Unmounting comes before detaching the loop device and removing the folder. If umount fails,
    // fusermount -u is tried.
    if (!m_root.empty())
        Run("umount '" + m_root + "' || fusermount -u '" + m_root + "'");
    if (!m_loopDevice.empty())
        Run("losetup -d '" + m_loopDevice + "'");
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

} // namespace tarvos
