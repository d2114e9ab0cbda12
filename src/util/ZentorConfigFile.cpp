/*
 * Finds a suite configuration file by reading the install folder and profile type from the suite's
 * registry key, then using the user's profile folder when profiles are per user and the file
 * already exists there. ClientUICodePage applies this to the client's ZentorC.ini and falls back
 * to the system code page.
 */
#include "util/ZentorConfigFile.h"

#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/OsUtils.h"
#include "platform/Registry.h"
#include "util/SystemPaths.h"

namespace qvn {
namespace {

// The platform reads the user name into a 32-byte buffer.
constexpr size_t kMaxUserNameLength = 31;

std::string ProfileUserName()
{
    std::string name = LoginUserName();
    if (name.size() > kMaxUserNameLength) name.resize(kMaxUserNameLength);
    return name;
}

// A profile type of "1" means per-user profiles; an empty value or "0" means one shared folder.
bool PerUserProfiles(std::string_view profileType) { return !profileType.empty() && profileType != "0"; }

}  // namespace

TZentorConfigFile LocateZentorConfigFile(const char* installValueName, const char* fileName)
{
    TZentorConfigFile file;
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(kZentorRegistryKey)) return file;
    file.KeyFound = true;
    const std::string install = NormalisePathSeparators(reg.ReadString(installValueName));
    file.ProfileType = reg.ReadString("ProfileType");
    reg.CloseKey();
    // A key without the install value still returns KeyFound true, but FileName stays empty, which
    // ClientUICodePage treats as no installation.
    if (install.empty()) return file;
    file.InstallFolder = IncludeTrailingPathDelimiter(install);
    file.ConfigFolder = file.InstallFolder;
    if (PerUserProfiles(file.ProfileType)) {
        file.UserName = ProfileUserName();
        const std::string userFolder = file.InstallFolder + "Profile/" + file.UserName + "/";
        // Without the file in the user's folder the install folder stays in use, though UserName
        // is still set.
        if (FileExists(userFolder + fileName)) file.ConfigFolder = userFolder;
    }
    file.FileName = file.ConfigFolder + fileName;
    return file;
}

std::string ClientUICodePage()
{
    const std::string system = SystemCodePageText();
    const TZentorConfigFile file = LocateZentorConfigFile("ClientPath", "ZentorC.ini");
    if (file.FileName.empty()) return system;
    return TIniFile(file.FileName).ReadString("CodePage", "UICodePage", system);
}

}  // namespace qvn
