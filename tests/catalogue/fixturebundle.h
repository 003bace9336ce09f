#pragma once

#include <QString>

namespace zelmora::testing {

// The small chapter bundle under tests/catalogue/fixtures/bundle: topics1.json to
// topics5.json (topics3.json empty) and pics/cup.svg.
QString catalogueFixtureBundle();

// Lays out an app bundle in `dir`: the fixture's chapter files and pictures, with the
// build's named images so that screens look as in the app. Returns false on failure.
bool layOutCatalogueBundle(const QString &dir);

} // namespace zelmora::testing
