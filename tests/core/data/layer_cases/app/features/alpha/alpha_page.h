/*
 * An empty page class that gives the include cases a header.
 */
#pragma once
class AlphaPage {};
