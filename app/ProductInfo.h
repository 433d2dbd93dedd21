#pragma once

#include <QString>
#include <QUrl>

// Fixed facts about the product: its name and where its maker is reached (the version is in
// app/Version.h). Every web
// address the program opens or asks is built on the one maker site below.
namespace product {

inline constexpr const char* kName = "Vantrel";
inline constexpr const char* kMakerSite = "https://www.vantrel.com";
inline constexpr const char* kSupportEmail = "support@vantrel.com";

// The maker site + path ("/vantrel/" gives the product page).
QUrl makerUrl(const QString& path);
// "mailto:" + the support address.
QUrl supportMailUrl();

} // namespace product
