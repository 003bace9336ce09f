#include "app/packagecheck.h"

#include "catalogue/modeldata.h"
#include "platform/bundle/bundle.h"
#include "platform/console/console.h"

#include <QCoreApplication>

namespace zelmora {

int checkPackage(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    platform::printLine(QStringLiteral("app package: ") + platform::Bundle::main().bundlePath());
    for (int n = 1; n <= 5; ++n) {
        const QString name = QStringLiteral("topics%1.json").arg(n);
        const std::size_t count = loadTopicRecords(name).size();
        platform::printLine(QStringLiteral("%1: %2 records").arg(name).arg(count));
    }
    return 0;
}

} // namespace zelmora
