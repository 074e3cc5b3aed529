/*
 * Defaults the destructors of WebPage and its Delegate; neither holds data to release.
 */
#include "platform/WebPage.h"

namespace platform {

WebPage::Delegate::~Delegate() = default;

WebPage::~WebPage() = default;

} // namespace platform
