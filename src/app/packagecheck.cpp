#include "app/packagecheck.h"

#include "catalogue/modeldata.h"
#include "platform/bundle/bundle.h"
#include "platform/console/console.h"
#include "platform/webview/webview.h"

#include <QCoreApplication>

namespace zelmora {

int checkPackage(int argc, char *argv[])
{
    // As the app sets it up for the web engine, which otherwise warns when it is loaded.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication application(argc, argv);
    platform::printLine(QStringLiteral("app package: ") + platform::Bundle::main().bundlePath());
    for (int n = 1; n <= 5; ++n) {
        const QString name = QStringLiteral("topics%1.json").arg(n);
        const std::size_t count = loadTopicRecords(name).size();
        platform::printLine(QStringLiteral("%1: %2 records").arg(name).arg(count));
    }
    // The web engine library, loaded as the first web view loads it (which says on standard
    // error why it could not be).
    const QString library = platform::webEngineLibraryPath();
    if (library.isEmpty())
        return 0;
    if (!platform::loadWebEngine())
        return 1;
    platform::printLine(QStringLiteral("web engine library: ") + library);
    return 0;
}

} // namespace zelmora
