#pragma once
// The machine-wide switch that turns the fetching of newer program files on.

namespace qvn {

inline constexpr char kUpgraderRegistryKey[] = "Software\\PRAVIK\\Zarquel";

// True when the key's value "GoAhead", trimmed, is "1". A missing key answers
// false and leaves a line in the downloader's alert log.
bool IsUpgradeAllowed();

}  // namespace qvn
