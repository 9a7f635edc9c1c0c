#pragma once
// A name a layer has too: an include of it resolves to the layer's.
