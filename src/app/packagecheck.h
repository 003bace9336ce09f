#pragma once

namespace zelmora {

// `zelmora --check-package`: finds the app package as the app does, reads and decodes its
// five chapter files and prints what it found, one line each (the package folder, then
// "NAME: COUNT records"), and returns 0. A missing or broken chapter file ends the process
// with the loader's fatal error, as in the app.
int checkPackage(int argc, char *argv[]);

} // namespace zelmora
