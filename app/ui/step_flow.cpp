/*
 * Keeps the position in a multi-step form and a separate list of marks, one per step. Moving the
 * current step leaves the marks as they are; they change through setStepState, markError and
 * clearError, or when the count changes. The free functions at the top instead derive a state from
 * the position alone.
 */
#include "step_flow.h"

namespace zivra {

StepState::Value stepStateOf(int currentStep, int index)
{
    if (index == currentStep)
        return StepState::Editing;
    return index < currentStep ? StepState::Complete : StepState::Indexed;
}

bool isStepActive(int currentStep, int index) { return currentStep >= index; }

void StepFlow::setCount(int count)
{
    count = std::max(count, 0);
    if (count == this->count())
        return;
    // Steps that remain keep their marks and added ones start as Indexed. Both lists must have the
    // same length, as the error methods check an index against one and use it on both.
    m_states.resize(count, StepState::Indexed);
    m_beforeError.resize(count, StepState::Indexed);
    Q_EMIT countChanged();
    Q_EMIT stepStatesChanged();
    // Going from 5 steps to 3 while on step 4 moves the current step to 2; with no steps left it
    // becomes 0.
    if (m_current >= count)
        setCurrentStep(std::max(count - 1, 0));
}

void StepFlow::setCurrentStep(int step)
{
    // Before the steps are known (QML may set the step first) the wish is
    // kept; setCount clamps it.
    step = count() > 0 ? std::clamp(step, 0, count() - 1) : std::max(step, 0);
    if (step == m_current)
        return;
    m_current = step;
    Q_EMIT currentStepChanged();
}

QVariantList StepFlow::states() const
{
    QVariantList list;
    for (StepState::Value state : m_states)
        list.append(int(state));
    return list;
}

bool StepFlow::next()
{
    // With no steps atLast() is true as well, so nothing moves.
    if (atLast())
        return false;
    setCurrentStep(m_current + 1);
    return true;
}

bool StepFlow::previous()
{
    if (atFirst())
        return false;
    setCurrentStep(m_current - 1);
    return true;
}

StepState::Value StepFlow::stepState(int index) const
{
    return index >= 0 && index < count() ? m_states.at(index) : StepState::Indexed;
}

void StepFlow::setStepState(int index, StepState::Value state)
{
    if (index < 0 || index >= count() || m_states.at(index) == state)
        return;
    m_states[index] = state;
    Q_EMIT stepStatesChanged();
}

void StepFlow::markError(int index)
{
    if (index < 0 || index >= count() || m_states.at(index) == StepState::Error)
        return;
    // Saved before the mark is overwritten. A step already in error has returned above; otherwise
    // Error itself would be saved and clearError could not bring back, say, Complete.
    m_beforeError[index] = m_states.at(index);
    setStepState(index, StepState::Error);
}

void StepFlow::clearError(int index)
{
    if (index < 0 || index >= count() || m_states.at(index) != StepState::Error)
        return;
    setStepState(index, m_beforeError.at(index));
}

QString StepFlow::markOf(StepState::Value state)
{
    switch (state) {
    case StepState::Editing: return QStringLiteral("edit");
    case StepState::Complete: return QStringLiteral("check");
    case StepState::Error: return QStringLiteral("error");
    case StepState::Indexed:
    case StepState::Disabled: break;
    }
    return QStringLiteral("number");
}

} // namespace zivra
