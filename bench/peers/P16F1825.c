/* What the run-time library needs of the device, written here since the device library is not
   part of the free SDCC: the core registers it names, and the first configuration word with the
   watchdog off (the programs run longer than its period). */
__at(0x0000) volatile unsigned char INDF0;
__at(0x0001) volatile unsigned char INDF1;
__at(0x0002) volatile unsigned char PCL;
__at(0x0003) volatile unsigned char STATUS;
__at(0x0004) volatile unsigned char FSR0L;
__at(0x0005) volatile unsigned char FSR0H;
__at(0x0006) volatile unsigned char FSR1L;
__at(0x0007) volatile unsigned char FSR1H;
__at(0x0008) volatile unsigned char BSR;
__at(0x0009) volatile unsigned char WREG;
__at(0x000A) volatile unsigned char PCLATH;
__at(0x000B) volatile unsigned char INTCON;

__code unsigned int __at(0x8007) Config1 = 0x3FE7;
