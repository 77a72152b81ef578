# The package file of the static exiv2 that scripts/windows-exiv2.sh builds for Windows,
# in place of exiv2's own, which lists its targets alone: enough for a shared library,
# but a static one's users link what it links too. Its users need no define: built
# static, exiv2lib_export.h declares nothing as imported from a DLL.
include(CMakeFindDependencyMacro)
# zlib1.dll's import library lies beside the static one; a static program takes the latter.
set(ZLIB_USE_STATIC_LIBS ON)
find_dependency(ZLIB)
find_dependency(Threads)
if(NOT TARGET exiv2lib)
    include("${CMAKE_CURRENT_LIST_DIR}/exiv2Targets.cmake")
    # The XMP part parses with expat, which exiv2 lists before it: it follows it here.
    get_filename_component(_exiv2_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
    set_property(TARGET exiv2-xmp APPEND PROPERTY INTERFACE_LINK_LIBRARIES
        "\$<LINK_ONLY:${_exiv2_prefix}/lib/libexpat.a>")
    unset(_exiv2_prefix)
endif()
