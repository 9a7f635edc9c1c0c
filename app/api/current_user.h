// The signed-in user's profile, kept for the whole session, and the
// requests of the profile and devices pages.
#pragma once

#include "api_response.h"
#include "locator_records.h"
#include "user_profile.h"

#include "http/request.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace zivra {

// GET "switch/me", with extra headers when given (the one-time-code answer).
QCoro::Task<ApiResponse> fetchCurrentUser(http::Headers headers = {});
// The same request's whole reply: the sign-in reads its status and body
// keys beyond the envelope.
QCoro::Task<http::Response> requestCurrentUser(http::Headers headers = {});

// The cached profile without a request unless `refresh` or nothing is
// cached; a reply without a profile empties the cache.
QCoro::Task<std::optional<UserProfile>> currentUserProfile(bool refresh = false);
const std::optional<UserProfile> &cachedUserProfile();
// A successful home load replaces the cache with its profile.
void setCachedUserProfile(std::optional<UserProfile> profile);
// Logout empties it, so the next caller asks the server.
void forgetCachedUserProfile();
// The cached user's party id value, none when no profile or id is cached.
std::optional<QString> cachedPartyId();

// Roles of the cached profile; no profile or no roles counts as no roles
// for the first, as ["Customer"] for the second.
bool isCustomerUser();
bool isNonCustomerUser();

// GET "switch/device": the reply's "devices", none when it has none.
QCoro::Task<std::optional<QList<RegisteredDevice>>> fetchDevices();
// DELETE "switch/device/<key>" (the key percent-encoded).
QCoro::Task<ApiResponse> deleteRegisteredDevice(QString deviceKey);
// GET "me/party": the reply's party, none when absent or failed.
QCoro::Task<std::optional<Party>> fetchMyParty();

} // namespace zivra
