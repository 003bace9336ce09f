#pragma once

namespace zelmora::platform {

// Makes assistive technology meet the tracking prompt's window (a window whose objectName
// is "trackingPrompt") as the platform's alert: a modal dialog named by its question,
// holding the prompt's texts and choices. Installed once; later calls do nothing.
void installPromptAccessibility();

} // namespace zelmora::platform
