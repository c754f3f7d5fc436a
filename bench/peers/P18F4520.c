/* What the start-up code and the run-time library need of the device, written here since the
   device library is not part of the free SDCC: the core registers they name, and the
   configuration with the watchdog and the extended instruction set off. */
#pragma config WDT = OFF, XINST = OFF

__at(0x0FD8) volatile unsigned char STATUS;
__at(0x0FD9) volatile unsigned char FSR2L;
__at(0x0FDA) volatile unsigned char FSR2H;
__at(0x0FDE) volatile unsigned char POSTINC2;
__at(0x0FDD) volatile unsigned char POSTDEC2;
__at(0x0FDF) volatile unsigned char INDF2;
__at(0x0FDB) volatile unsigned char PLUSW2;
__at(0x0FDC) volatile unsigned char PREINC2;
__at(0x0FE0) volatile unsigned char BSR;
__at(0x0FE1) volatile unsigned char FSR1L;
__at(0x0FE2) volatile unsigned char FSR1H;
__at(0x0FE3) volatile unsigned char PLUSW1;
__at(0x0FE4) volatile unsigned char PREINC1;
__at(0x0FE5) volatile unsigned char POSTDEC1;
__at(0x0FE6) volatile unsigned char POSTINC1;
__at(0x0FE7) volatile unsigned char INDF1;
__at(0x0FE8) volatile unsigned char WREG;
__at(0x0FE9) volatile unsigned char FSR0L;
__at(0x0FEA) volatile unsigned char FSR0H;
__at(0x0FEB) volatile unsigned char PLUSW0;
__at(0x0FEC) volatile unsigned char PREINC0;
__at(0x0FED) volatile unsigned char POSTDEC0;
__at(0x0FEE) volatile unsigned char POSTINC0;
__at(0x0FEF) volatile unsigned char INDF0;
__at(0x0FF3) volatile unsigned char PRODL;
__at(0x0FF4) volatile unsigned char PRODH;
__at(0x0FF5) volatile unsigned char TABLAT;
__at(0x0FF6) volatile unsigned char TBLPTRL;
__at(0x0FF7) volatile unsigned char TBLPTRH;
__at(0x0FF8) volatile unsigned char TBLPTRU;
__at(0x0FF9) volatile unsigned char PCL;
__at(0x0FFA) volatile unsigned char PCLATH;
__at(0x0FFB) volatile unsigned char PCLATU;
