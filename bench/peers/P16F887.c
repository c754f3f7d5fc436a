/* What the run-time library needs of the device, written here since the device library is not
   part of the free SDCC: the core registers it names, and the configuration word with the
   watchdog off (the programs run longer than its period). */
__at(0x0000) volatile unsigned char INDF;
__at(0x0002) volatile unsigned char PCL;
__at(0x0003) volatile unsigned char STATUS;
__at(0x0004) volatile unsigned char FSR;
__at(0x000A) volatile unsigned char PCLATH;
__at(0x000B) volatile unsigned char INTCON;

__code unsigned int __at(0x2007) Config1 = 0x3FF7;
