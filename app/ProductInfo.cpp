// The product's name and the addresses of its maker.
#include "app/ProductInfo.h"

namespace product {

QUrl makerUrl(const QString& path)
{
    return QUrl(QLatin1String(kMakerSite) + path);
}

QUrl supportMailUrl()
{
    return QUrl(QStringLiteral("mailto:") + QLatin1String(kSupportEmail));
}

} // namespace product
