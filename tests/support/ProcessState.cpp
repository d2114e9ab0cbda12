/*
 * Saves the process code page on construction; the one-argument form then sets a new one, and
 * destruction restores the saved page however often Set ran.
 */
#include "support/ProcessState.h"

#include "platform/CodePage.h"

namespace qvn::test {

ScopedProcessCodePage::ScopedProcessCodePage() : saved_(ProcessCodePage()) {}

ScopedProcessCodePage::ScopedProcessCodePage(int codePage) : ScopedProcessCodePage() { Set(codePage); }

ScopedProcessCodePage::~ScopedProcessCodePage() { SetProcessCodePage(saved_); }

void ScopedProcessCodePage::Set(int codePage) { SetProcessCodePage(codePage); }

}  // namespace qvn::test
