#include "lang/LanguageFolder.h"

#include <memory>
#include <optional>

#include "lang/FolderEntryCache.h"
#include "lang/XmlFile.h"
#include "platform/CodePage.h"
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

// The language lookups of every form of the process share one cache: forms
// and dialogs are made and freed for each use, so a cache of one form's
// language controller would start empty with the next one. It is bounded
// (a few hundred names: the languages' folders and the class names of the
// module's forms, and it starts again empty when full) and every answer is
// checked against its folder when used.
std::string KeptEntryIgnoringCase(const std::string& parent, const std::string& name, TEntryKind kind)
{
    constexpr size_t kKeptNames = 512;
    static TFolderEntryCache cache(kKeptNames);
    return cache.Find(parent, name, kind);
}

}  // namespace

std::string GetLanguageFolder(TDesignType designType)
{
    const auto ini = ReadConfiguration(designType);
    const std::string language = LanguageOfCodePage(ini->UICodePage());
    if (language.empty()) return {};
    const std::string languages = KeptEntryIgnoringCase(ini->InstallFolder(), "MultiLanguage", TEntryKind::Folder);
    if (languages.empty()) return {};
    const std::string folder = KeptEntryIgnoringCase(languages + "/", language, TEntryKind::Folder);
    return folder.empty() ? std::string() : folder + "/";
}

std::string LanguageFileName(TDesignType designType, std::string_view name)
{
    const std::string folder = GetLanguageFolder(designType);
    const std::string file = std::string(name) + ".Lng";
    const std::string existing = KeptEntryIgnoringCase(folder, file, TEntryKind::File);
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
