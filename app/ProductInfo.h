#pragma once

#include <QString>
#include <QUrl>

// Fixed facts about the product: its name, version and where its maker is reached. Every web
// address the program opens or asks is built on the one maker site below.
namespace product {

inline constexpr const char* kName = "Vantrel";
// The version as compared with the maker's answer.
inline constexpr const char* kShortVersion = "5.2";
// Major, minor, release and build.
inline constexpr const char* kMajor = "5";
inline constexpr const char* kMinor = "2";
inline constexpr const char* kRelease = "2";
inline constexpr const char* kBuild = "220411";
inline constexpr const char* kMakerSite = "https://www.vantrel.com";
inline constexpr const char* kSupportEmail = "support@vantrel.com";

// "5.2.2.220411"
QString fullVersion();
// The maker site + path ("/vantrel/" gives the product page).
QUrl makerUrl(const QString& path);
// "mailto:" + the support address.
QUrl supportMailUrl();

} // namespace product
