#pragma once

#include "postwall/POBulletin.h"

#include <string>
#include <utility>

// A bulletin as a data provider hands it to the server: besides the bulletin itself, the
// identifier the provider knows it by (unique within its section); the server names the bulletin
// after it when the provider gives it no identifier of its own.
class POBulletinRequest : public POBulletin {
public:
    const std::string& publisherBulletinID() const { return publisherBulletinID_; }
    void setPublisherBulletinID(std::string identifier) { publisherBulletinID_ = std::move(identifier); }

private:
    std::string publisherBulletinID_;
};
