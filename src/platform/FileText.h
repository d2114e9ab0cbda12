#pragma once
// Whole small files as text: configuration, state and installation files.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace qvn {

// The whole file; empty when it is missing or cannot be read to its end.
std::string ReadFileTextOrNothing(const std::string& fileName);

// Writes Text to File through a unique temporary file beside it that is renamed
// over File only when complete and flushed, so a reader never sees half a file
// and a failure leaves File as it was. The file gets Mode (a secret one 0600
// from the first byte). False when anything fails; the temporary file is gone.
bool ReplaceFileText(const std::string& file, std::string_view text, mode_t mode);

}  // namespace qvn
