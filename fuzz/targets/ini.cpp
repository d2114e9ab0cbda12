// The INI reader and the configuration readers on a configuration file as it
// may be found on a machine: every section and key read, both readers built
// from it. The same bytes serve as ZentorC.ini, ZentorS.ini and (second half)
// as the registry file that points at them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ScratchFolder.h"
#include "config/ZentorIni.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

using namespace qvn;

namespace {

void ReadEverything(const TIniFile& ini)
{
    for (const std::string& section : ini.ReadSections()) {
        ini.SectionExists(section);
        for (const std::string& key : ini.ReadSection(section)) {
            ini.ValueExists(section, key);
            ini.ReadString(section, key, "default");
            ini.ReadInteger(section, key, -1);
        }
        ini.ReadSectionValues(section);
    }
}

void ReadConfiguration(std::string_view text)
{
    const std::string install = fuzz::ScratchFolder() + "install/";
    // A registry written by the installer, with the fuzzed profile type when the
    // text names one, so that per-user profiles are reached too.
    std::string registry = "[HKEY_LOCAL_MACHINE\\Software\\QVN\\Zentor]\nClientPath=" + install +
                           "\nServerPath=" + install + "\n";
    const TIniFile parsed = TIniFile::FromText(text);
    registry += "ProfileType=" + parsed.ReadString("Fuzz", "ProfileType", "0") + "\n";
    setenv("QVN_REGISTRY", fuzz::WriteScratchFile("registry.ini", registry).c_str(), 1);
    fuzz::WriteScratchFile("install/ZentorC.ini", text);
    fuzz::WriteScratchFile("install/ZentorS.ini", text);
    TZentorIniC client;
    TZentorIniS server;
    (void)client.ServerList();
    (void)server.DBSettings();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QVN_ACP", "936", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        ReadEverything(TIniFile::FromText(text));
        ReadConfiguration(text);
        ResolveRelativePath(text.substr(0, text.size() / 2), text.substr(text.size() / 2));
        IsIniFlag(text);
    } catch (const Exception&) {
        // The readers never fail on content; an error of the system's own kind is still no crash.
    }
    return 0;
}
