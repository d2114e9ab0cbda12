#pragma once
// Putting a newly unpacked program file in place of the old one: written
// under a temporary name in the target's folder and renamed over the old file
// only when complete, so a failure leaves the old file whole.

#include <ctime>
#include <optional>
#include <string>

namespace qvn {

// The regular file named Name directly in Folder (its name compared without
// regard to the case of ASCII letters when no exact match exists); empty when
// there is none.
std::string FindUnpackedFile(const std::string& folder, const std::string& name);

// Copies Source to Target through a temporary file beside Target. The new file
// keeps the old one's permissions, or gets rwxr-xr-x when there was none, and
// carries Modified as its modification time when given (the server's stamp, so
// that the next comparison finds the copy current whatever the two clocks say).
// False with the reason in Message when anything fails; Target is then as it was.
bool ReplaceFileWith(const std::string& source, const std::string& target, std::optional<std::time_t> modified,
                     std::string& message);

}  // namespace qvn
