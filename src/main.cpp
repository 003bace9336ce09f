#include "app/zelmoraapp.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ZelmoraPlugin)

int main(int argc, char *argv[])
{
    return zelmora::ZelmoraApp::main(argc, argv);
}
