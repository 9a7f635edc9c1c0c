/*
 * Supplies empty start and close hooks, so a controller overrides only those it needs.
 */
#include "state/controller.h"

namespace state {

Controller::Controller(QObject *parent)
    : QObject(parent)
{
}

Controller::~Controller() = default;

void Controller::onStart() {}

void Controller::onClose() {}

} // namespace state
