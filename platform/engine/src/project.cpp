/*
 * Keeps the data folder as given; the engine resolves it at start.
 */
#include "engine/embedding.h"

namespace engine {

Project::Project(std::string dataFolder) : m_dataFolder(std::move(dataFolder)) {}

} // namespace engine
