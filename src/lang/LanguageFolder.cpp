#include "lang/LanguageFolder.h"

#include <memory>
#include <optional>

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

}  // namespace

std::string GetLanguageFolder(TDesignType designType)
{
    const auto ini = ReadConfiguration(designType);
    const std::string language = LanguageOfCodePage(ini->UICodePage());
    if (language.empty()) return {};
    const std::string folder = ini->InstallFolder() + "MultiLanguage/" + language + "/";
    return DirectoryExists(folder) ? folder : std::string();
}

std::string ReadLangMsg(TDesignType designType, std::string_view fileName, std::string_view msgId,
                        const std::string& defaultText)
{
    try {
        const std::string file = GetLanguageFolder(designType) + std::string(fileName) + ".Lng";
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
