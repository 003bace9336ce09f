list(APPEND ZELMORA_SOURCES
    ads/trackingconsent.h ads/trackingconsent.cpp
    ads/banner.h ads/banner.cpp
    ads/adsservice.h ads/adsservice.cpp
    ads/interstitials.h ads/interstitials.cpp
)
