#pragma once

namespace zelmora {

// `zelmora --check-package`: finds the app package as the app does, reads and decodes its
// five chapter files and prints what it found, one line each (the package folder, then
// "NAME: COUNT records"), then loads the web engine library as the first web view does and
// prints its path ("web engine library: PATH"), and returns 0. A missing or broken chapter
// file ends the process with the loader's fatal error, as in the app; a library that cannot
// be loaded returns 1, with its one line on standard error.
int checkPackage(int argc, char *argv[]);

} // namespace zelmora
