#include "lang/LanguageFolder.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "lang/XmlFile.h"
#include "platform/CodePage.h"
#include "platform/AsciiText.h"
#include "platform/OsUtils.h"

namespace qvn {
namespace {

std::string LanguageOfCodePage(std::string_view codePage)
{
    if (codePage == "936") return "CHS";
    if (codePage == "950") return "CHT";
    if (codePage == "437") return "ENG";
    return {};
}

std::unique_ptr<TZentorIni> ReadConfiguration(TDesignType designType)
{
    if (designType == TDesignType::dtServer) return std::make_unique<TZentorIniS>();
    return std::make_unique<TZentorIniC>();
}

enum class EntryKind { File, Folder };

bool IsKind(const std::string& path, EntryKind kind)
{
    return kind == EntryKind::Folder ? DirectoryExists(path) : FileExists(path);
}

// parent + name when that entry exists; otherwise parent + the entry whose
// name differs from it only in ASCII case (the first in name order when there
// are several); empty when there is none. Installations copied from Windows
// spell folders and files in any case.
std::string EntryIgnoringCase(const std::string& parent, const std::string& name, EntryKind kind)
{
    if (IsKind(parent + name, kind)) return parent + name;
    std::error_code error;
    std::filesystem::directory_iterator it(parent.empty() ? std::string(".") : parent, error);
    std::string found;
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (SameTextAscii(entry, name) && IsKind(parent + entry, kind) && (found.empty() || entry < found))
            found = entry;
    }
    return found.empty() ? std::string() : parent + found;
}

}  // namespace

std::string GetLanguageFolder(TDesignType designType)
{
    const auto ini = ReadConfiguration(designType);
    const std::string language = LanguageOfCodePage(ini->UICodePage());
    if (language.empty()) return {};
    const std::string languages = EntryIgnoringCase(ini->InstallFolder(), "MultiLanguage", EntryKind::Folder);
    if (languages.empty()) return {};
    const std::string folder = EntryIgnoringCase(languages + "/", language, EntryKind::Folder);
    return folder.empty() ? std::string() : folder + "/";
}

std::string LanguageFileName(TDesignType designType, std::string_view name)
{
    const std::string folder = GetLanguageFolder(designType);
    const std::string file = std::string(name) + ".Lng";
    const std::string existing = EntryIgnoringCase(folder, file, EntryKind::File);
    return existing.empty() ? folder + file : existing;
}

std::string ReadLangMsg(TDesignType designType, std::string_view fileName, std::string_view msgId,
                        const std::string& defaultText)
{
    try {
        const std::string file = LanguageFileName(designType, fileName);
        if (!FileExists(file) || msgId.empty()) return defaultText;
        XmlDocument doc;
        if (!LoadXmlFile(file, doc).Ok) return defaultText;
        // The first Msg attribute of any element of that name in document order, the root included.
        const std::optional<WideString> msg = doc.SelectSingleText("//" + AnsiToWide(msgId).Utf8() + "/@Msg");
        return msg ? WideToAnsi(*msg) : defaultText;
    } catch (...) {
        return defaultText;
    }
}

}  // namespace qvn
