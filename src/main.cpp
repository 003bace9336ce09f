/*
 * Starts the app, or, given exactly the one argument --check-package, runs the package check and
 * returns its result.
 */
#include "app/packagecheck.h"
#include "app/zelmoraapp.h"

#include <QtQml/qqmlextensionplugin.h>
#include <cstring>

Q_IMPORT_QML_PLUGIN(ZelmoraPlugin)

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--check-package") == 0)
        return zelmora::checkPackage(argc, argv);
    return zelmora::ZelmoraApp::main(argc, argv);
}
