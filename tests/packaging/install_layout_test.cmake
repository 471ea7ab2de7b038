# Installs the build into a scratch DESTDIR and checks what lands where, then runs the installed
# command-line tool with a scratch home to see that it finds its installed files.
#   cmake -DBUILD_DIR=... -DSTAGE=... -DVERSION=... -P install_layout_test.cmake
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    usr/bin/radiocps
    usr/bin/radiocps-cli
    usr/bin/radiocps-sim
    usr/share/radiocps/Default_144430.dat
    usr/share/radiocps/Radio.INI
    usr/share/radiocps/configuration.schema.json
    usr/share/applications/radiocps.desktop
    usr/share/mime/packages/radiocps.xml
    usr/share/metainfo/org.example.radiocps.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/radiocps.svg
    usr/share/man/man1/radiocps.1.gz
    usr/share/man/man1/radiocps-cli.1.gz
    usr/share/man/man1/radiocps-sim.1.gz
    usr/share/bash-completion/completions/radiocps-cli
    usr/share/doc/radiocps/changelog.gz
    usr/share/doc/radiocps/copyright
    usr/share/doc/radiocps/README.Debian)
foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/radiocps.png)
endforeach()
file(GLOB_RECURSE installed RELATIVE ${STAGE} ${STAGE}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(extra ${installed})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "install layout differs\n missing: ${missing}\n unexpected: ${extra}")
endif()

file(READ ${STAGE}/usr/share/applications/radiocps.desktop desktop)
foreach(key "Exec=radiocps %f\n" "Icon=radiocps\n" "Comment=" "Comment[zh_CN]=" "Categories="
            "MimeType=application/x-radiocps-image;\n")
    string(FIND "${desktop}" "${key}" at)
    if(at LESS 0)
        message(FATAL_ERROR "desktop entry lacks ${key}")
    endif()
endforeach()

# The data files' type is radiocps's own, and its glob weighs less than the usual 50, so other
# programs' .dat files are not claimed.
file(READ ${STAGE}/usr/share/mime/packages/radiocps.xml mime)
foreach(key "type=\"application/x-radiocps-image\"" "<glob pattern=\"*.dat\" weight=\"10\"/>")
    string(FIND "${mime}" "${key}" at)
    if(at LESS 0)
        message(FATAL_ERROR "MIME type lacks ${key}")
    endif()
endforeach()

# The installed tool, with a home of its own: no Radio.INI beside it, so the user's folder is
# made from the installed default and the data file is the installed one.
set(home ${STAGE}/home)
set(env ${CMAKE_COMMAND} -E env --unset=RADIOCPS_REGISTER HOME=${home} XDG_CONFIG_HOME=${home}/config
        XDG_DATA_HOME=${home}/data XDG_DATA_DIRS=${home}/nowhere)
execute_process(COMMAND ${env} ${STAGE}/usr/bin/radiocps-cli --settings
                OUTPUT_VARIABLE settings ERROR_VARIABLE errors RESULT_VARIABLE result)
set(want "mode:      user\nsettings:  ${home}/config/radiocps/Radio.INI\ndata file: ${STAGE}/usr/share/radiocps/Default_144430.dat\nbackups:   ${home}/data/radiocps/backups/\nregister:  ${home}/data/radiocps/register.sqlite\n")
if(NOT result EQUAL 0 OR NOT settings STREQUAL want)
    message(FATAL_ERROR "radiocps-cli --settings gave (${result}):\n${settings}${errors}\nwanted:\n${want}")
endif()
# The same facts for scripts.
execute_process(COMMAND ${env} ${STAGE}/usr/bin/radiocps-cli --settings --json
                OUTPUT_VARIABLE json RESULT_VARIABLE result)
string(JSON mode ERROR_VARIABLE bad GET "${json}" mode)
string(JSON dataFile ERROR_VARIABLE bad GET "${json}" dataFile)
if(NOT result EQUAL 0 OR bad OR NOT mode STREQUAL "user" OR
   NOT dataFile STREQUAL "${STAGE}/usr/share/radiocps/Default_144430.dat")
    message(FATAL_ERROR "radiocps-cli --settings --json gave (${result}):\n${json}")
endif()
if(EXISTS ${home})
    message(FATAL_ERROR "radiocps-cli --settings made ${home}: it only says where things are")
endif()
file(MAKE_DIRECTORY ${home})

# Without --base the list and document commands start from the installed data file.
file(WRITE ${home}/c.json "{\"channels\": [{\"channel\": 9, \"rxFreq\": \"145.5\"}]}")
file(WRITE ${home}/l.csv "Location,Frequency\n9,145.5\n")
file(WRITE ${home}/r.csv "esn,channels[1].name\nSN-1,A\n")
foreach(command "import;${home}/c.json;-o;${home}/c.dat" "csv-import;${home}/l.csv;-o;${home}/l.dat"
                "roster-check;${home}/r.csv")
    execute_process(COMMAND ${env} ${STAGE}/usr/bin/radiocps-cli ${command}
                    OUTPUT_VARIABLE said ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "installed radiocps-cli ${command} gave (${result}):\n${said}${errors}")
    endif()
endforeach()

# A command that uses the settings made the user's Radio.INI, a copy of the installed one.
file(READ ${home}/config/radiocps/Radio.INI copied)
file(READ ${STAGE}/usr/share/radiocps/Radio.INI original)
if(NOT copied STREQUAL original)
    message(FATAL_ERROR "the user's Radio.INI is not a copy of the installed default")
endif()

# The program answers --version and --help without a display.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        QT_QPA_PLATFORM=xcb ${STAGE}/usr/bin/radiocps --version
                OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version STREQUAL "radiocps ${VERSION}\n")
    message(FATAL_ERROR "radiocps --version gave (${result}): ${version}")
endif()

execute_process(COMMAND ${env} ${STAGE}/usr/bin/radiocps-cli --version
                OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version STREQUAL "radiocps-cli ${VERSION}\n")
    message(FATAL_ERROR "radiocps-cli --version gave (${result}): ${version}")
endif()
file(REMOVE_RECURSE ${STAGE})
