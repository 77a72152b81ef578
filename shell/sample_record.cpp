#include "shell/sample_record.h"

#include "common/split_text.h"
#include "folders/list_files.h"
#include "folders/path_rules.h"
#include "platform/path_style.h"

namespace tarvos {

std::string SampleFolder(const std::string& programFolder)
{
    return programFolder + Separator() + "Samples";
}

std::string SampleRecordText(const std::string& programFolder, const FileSystem& fileSystem)
{
    const std::string folder = SampleFolder(programFolder);
    if (!IsFolder(folder, fileSystem))
        return {};
    std::string record;
    for (const std::string& name : ListFiles(folder, "*.*", fileSystem)) {
        if (!record.empty())
            record += '|';
        record += folder + Separator() + name;
    }
    return record;
}

std::vector<std::string> SampleRecordPaths(const std::string& recordText)
{
    return SplitText(recordText, '|');
}

} // namespace tarvos
