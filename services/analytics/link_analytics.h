// Joins the analytics client to the client layer: the factory of the Analytcs module slot, the
// update-check and feedback addresses of the configuration, and the server configuration that
// OrbitCenter raises, into the configuration's server layer. Called at start-up before
// Client::Init, and by tests. Calling it again replaces the earlier joins.
#pragma once

namespace Services {

void LinkAnalytics();

}  // namespace Services
