@ECHO OFF
REM Start-up of a Sintrova station: the orbit predictor, the serial-BIOS
REM extension for the transceiver's port, then the driver. Run it once
REM after the PC has started (from AUTOEXEC.BAT, for example); to change
REM the running driver later, start SINTROVA with the options of
REM section 5 of SINTROVA.TXT.

REM 1. The orbit predictor with the element sets (AMATEUR.TLE here: put a
REM    current file in its place), the satellite and the station: latitude
REM    and longitude in degrees (north and east positive), height in
REM    metres. The DOS clock must keep UTC (or give /utc=, section 15).
REM    Status 2: it is resident already, which is as good.
PELLUMAR /tle=AMATEUR.TLE /sat=25544 /lat=47.0707 /lon=15.4395 /alt=360
IF ERRORLEVEL 3 GOTO NOPRED
IF ERRORLEVEL 2 GOTO SEREXT
IF ERRORLEVEL 1 GOTO NOPRED

:SEREXT
REM 2. The serial-BIOS extension for the transceiver's port (COM1 here).
REM    Status 3: the port is served already, which is as good.
SEREXT 1
IF ERRORLEVEL 4 GOTO NOSEREXT
IF ERRORLEVEL 3 GOTO DRIVER
IF ERRORLEVEL 1 GOTO NOSEREXT

:DRIVER
REM 3. The driver, with the station's bands and line: band 1 the uplink
REM    (/it: corrected as a transmit frequency), band 2 the downlink. See
REM    section 4 of SINTROVA.TXT for every option and section 6 for /ui.
REM    Started again, the running driver takes /f1, /f2 and /ba, refuses
REM    the options that only an installation sets, and ends with status 2.
SINTROVA /f1=145900000 /f2=435300000 /it /ba=2 /ui=36 /po=1 /sp=4800
IF ERRORLEVEL 2 GOTO RUNNING
IF ERRORLEVEL 1 GOTO NODRIVER

REM 4. The status display on: section 1 of SINTROVA.TXT says how to read it.
SINCMD DISPLAY ON
GOTO END

:RUNNING
ECHO Sintrova was running already and took what it could: the options it
ECHO refused are set only at installation (SINTROVA.TXT, sections 4 and 5).
GOTO END

:NOPRED
ECHO The orbit predictor did not load: see SINTROVA.TXT, section 15.
GOTO END

:NOSEREXT
ECHO The serial-BIOS extension did not load: see SINTROVA.TXT, section 10.
GOTO END

:NODRIVER
ECHO Sintrova is not running: see SINTROVA.TXT, sections 7 and 9.

:END
