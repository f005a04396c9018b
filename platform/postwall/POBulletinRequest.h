#pragma once

#include "postwall/POBulletin.h"

// A bulletin as a data provider hands it to the server: the provider names it by its publisher
// identifier (unique within its section); the server names the bulletin after it when the
// provider gives it no identifier of its own.
class POBulletinRequest : public POBulletin {};
