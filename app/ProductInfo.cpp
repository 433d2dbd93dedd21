#include "app/ProductInfo.h"

namespace product {

QString fullVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(QLatin1String(kMajor), QLatin1String(kMinor), QLatin1String(kRelease), QLatin1String(kBuild));
}

QUrl makerUrl(const QString& path)
{
    return QUrl(QLatin1String(kMakerSite) + path);
}

QUrl supportMailUrl()
{
    return QUrl(QStringLiteral("mailto:") + QLatin1String(kSupportEmail));
}

} // namespace product
