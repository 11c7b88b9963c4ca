# ---- The framework's platform facades (ads, payment records, Google
# ---- services, sharing, analytics, web pages, system services, the rating
# ---- prompt), its network module and the remote pictures.
pkg_check_modules(ORBIS_CRYPTO REQUIRED IMPORTED_TARGET libcrypto)

orbis_library(vesk_plat
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Mgr_NetImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_NetImage_Info.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Network.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Network_Download.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_Ad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_Analytics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_Google_Services.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_Pay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_Pay_Model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_Pay_Model_ProductInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_Pay_Model_Transaction_RequestInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_Pay_Model_Transaction_ResponseInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_Review.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_SNS_Facebook.cpp
  INCLUDE ${PROJECT_SOURCE_DIR}/Classes
  DEPS platform_core vesk_framework vesk_ui_helper vesk_services eng_render eng_ui eng_net eng_platform
  PRIVATE_DEPS PkgConfig::ORBIS_CRYPTO)
