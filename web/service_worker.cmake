# Writes the site's service worker from its template: the list of the
# site's files and an identity made of their contents, so that any change
# to the site is a new build for the browsers that keep it.
# cmake -DSITE=folder -DTEMPLATE=file -DFILES=a,b,c -P service_worker.cmake
file(READ "${TEMPLATE}" text)
string(REPLACE "," ";" files "${FILES}")
set(listed "'./'")
set(hashes "")
foreach(name IN LISTS files)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND hashes "${hash}")
  string(APPEND listed ", '${name}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 build)
string(REPLACE "@ORRERY_BUILD@" "${build}" text "${text}")
string(REPLACE "@ORRERY_SITE_FILES@" "${listed}" text "${text}")
file(WRITE "${SITE}/service-worker.js" "${text}")
