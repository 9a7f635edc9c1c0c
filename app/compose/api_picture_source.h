// Pictures of the bank's server: they follow the server in use, carry the
// target unit and travel over the API client's pinned connection.
#pragma once

#include "remote_image.h"

namespace zivra {

class ApiPictureSource final : public forms::PictureSource
{
public:
    QString baseUrl() const override;
    http::Headers headers() const override;
    QCoro::Task<http::Result> fetch(http::RequestOptions options) override;

    // The application's one; it lives as long as the process.
    static ApiPictureSource &instance();
};

} // namespace zivra
