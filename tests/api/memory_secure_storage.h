// An in-memory secure store for tests of the API layer.
#pragma once

#include "secure_storage.h"

#include <QHash>

class MemorySecureStorage : public zivra::SecureStorage
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        values.insert(key, value);
        co_return true;
    }
    QCoro::Task<bool> remove(QString key) override
    {
        values.remove(key);
        co_return true;
    }
    QHash<QString, QString> values;
};
