// The secure key-value store as the application sees it. The real one is the
// secure-storage plug-in, reached over its channel; tests give a fake.
#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace zivra {

class SecureStorage
{
public:
    virtual ~SecureStorage() = default;
    // A failed read gives none; failures are logged by the store.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

} // namespace zivra
