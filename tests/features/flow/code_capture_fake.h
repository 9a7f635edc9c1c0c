// The pasted-code port's fake: it takes what it is told to and records
// every capture it was handed.
#pragma once

#include "paste_code_controller.h"

#include <QList>
#include <QStringList>

namespace zivra::flow::test {

class FakeCodeCapture final : public CodeCapture
{
public:
    bool available() const override { return present; }
    bool holdingCapture() const override { return holding; }
    bool capture(const QStringList &codes) override
    {
        captures.append(codes);
        return accepts;
    }

    bool present = true;
    bool holding = false;
    bool accepts = true;
    QList<QStringList> captures;
};

} // namespace zivra::flow::test
