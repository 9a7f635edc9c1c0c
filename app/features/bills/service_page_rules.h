#pragma once

// Rules of the service list and details pages that are not the
// controllers' state: titles, hints, what the page offers, layout numbers.

#include "biller_catalog.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra::bills {

// The service list's grid: 6 columns from 1200 logical pixels, else 4.
int serviceGridColumns(double width);
// A tile's width over its height.
inline constexpr double kServiceTileAspect = 15.0 / 19.0;
inline constexpr int kServiceGridRowSpacing = 10;
inline constexpr int kServiceGridColumnSpacing = 24;
inline constexpr int kServiceGridPadding = 16;
// The bill details dialog's list never grows past the view's height less 300.
double billDetailsMaxHeight(double viewHeight);

// The details page's title key: the route's title, else by biller.
QString serviceDetailsTitle(const Biller &biller, const QString &routeTitle);
// The guidance line under the subscriber-number field, or none.
std::optional<QString> subscriberNumberHint(const Biller &biller);
// Whether the page offers the saved subscribers and the add-to-favourites box.
bool offersSavedSubscribers(const Biller &biller, bool nonCustomer, const QVariantMap &routeParameters);
// Billers whose number field has no contacts button.
bool offersContactPicker(const Biller &biller);

// The subscriber field admits digits only; returns the text as it may stand.
QString digitsOnlyText(const QString &text);

} // namespace zivra::bills
