#pragma once

// The project identifier that the error report names for the folder module's routines.
inline constexpr const char* AddFolderProject = "DovrinTitle2021/08/31";
